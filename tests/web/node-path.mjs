// Lets ES modules find packages in the folders that NODE_PATH names, as
// CommonJS modules do: the test tools are installed in a cache outside the
// work tree, where Node's own resolution of `import ... from 'name'`, which
// only looks in the node_modules folders above the importing file, never
// looks. Load it first: node --import ./node-path.mjs SCRIPT
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { register } from 'node:module';
import { isMainThread } from 'node:worker_threads';

// Node runs the hooks below on a thread of their own, from this same file.
if (isMainThread)
    register(import.meta.url);

// A bare name that Node's resolution does not find is looked for as if it
// were imported from a file inside each NODE_PATH folder in turn.
export async function resolve(specifier, context, nextResolve) {
    try {
        return await nextResolve(specifier, context);
    } catch (error) {
        const bare = !/^(?:[./]|[a-z][a-z0-9+.-]*:)/iu.test(specifier);
        if (error?.code !== 'ERR_MODULE_NOT_FOUND' || !bare)
            throw error;
        for (const folder of (process.env.NODE_PATH ?? '').split(path.delimiter).filter(Boolean)) {
            const parentURL = pathToFileURL(path.join(path.resolve(folder), 'importer.mjs')).href;
            try {
                return await nextResolve(specifier, { ...context, parentURL });
            } catch (again) {
                if (again?.code !== 'ERR_MODULE_NOT_FOUND')
                    throw again;
            }
        }
        throw error;
    }
}
