#!/usr/bin/env python3
"""The built web folder's compressed copies, and the server that sends them.

Usage: tests/web/serve_test.py ROOT OUT

ROOT is the project, OUT the folder that scripts/web --out was given. The
folder must hold a Brotli (.br) and a gzip (.gz) copy of the page, its
scripts and the program, each the original's bytes once decompressed, and
none of the pictures; the service worker lists no copy. Then
`scripts/web --out OUT --serve PORT` must send each file as a site's
server would: its Brotli copy to a browser that asks for Brotli, its gzip
copy to one that asks only for gzip, the file itself to one that asks for
neither, always with Vary: Accept-Encoding, the program as application/wasm,
and a "304 Not Modified" for a file the browser has already.

Prints one line per fault, then "serve: N passed, N failed"; the status is
1 when any failed.
"""
import gzip
import http.client
import os
import signal
import socket
import subprocess
import sys
import time


def unbrotli(data):
    return subprocess.run(["brotli", "--decompress", "--stdout"], input=data, check=True,
                          capture_output=True).stdout


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    root, out = sys.argv[1:]
    version = subprocess.run(["dpkg-parsechangelog", "-l", os.path.join(root, "debian/changelog"),
                              "-S", "Version"], check=True, capture_output=True, text=True).stdout.strip()
    folder = os.path.join(out, f"ombrastro-{version}-web")
    results = []

    def check(ok, what):
        results.append(ok)
        print(("ok - " if ok else "FAIL - ") + what, flush=True)

    def read(name):
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()

    for name in ["index.html", "pagina.js", "qtloader.js", "ombrastro.js", "ombrastro.wasm", "servizio.js"]:
        plain = read(name)
        for suffix, unpack in [(".br", unbrotli), (".gz", gzip.decompress)]:
            path = os.path.join(folder, name + suffix)
            check(os.path.isfile(path) and unpack(read(name + suffix)) == plain,
                  f"{name}{suffix} is {name} compressed")
    check(not any(n.endswith((".png.br", ".png.gz")) for n in os.listdir(folder)),
          "the pictures, compressed already, have no copies")
    check(b".br'" not in read("servizio.js") and b".gz'" not in read("servizio.js"),
          "the service worker lists no compressed copy")

    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    server = subprocess.Popen([os.path.join(root, "scripts/web"), "--out", out, "--serve", str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        deadline = time.monotonic() + 60
        while True:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                if server.poll() is not None or time.monotonic() > deadline:
                    check(False, "scripts/web --serve answers")
                    return finish(results)
                time.sleep(0.05)

        def get(path, headers):
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
            connection.request("GET", path, headers=headers)
            response = connection.getresponse()
            body = response.read()
            connection.close()
            return response, body

        cases = [
            ("gzip, deflate, br, zstd", "br", ".br"),
            ("gzip, deflate", "gzip", ".gz"),
            ("br;q=0, gzip", "gzip", ".gz"),
            ("", None, ""),
        ]
        for offered, coding, suffix in cases:
            for name, kind in [("ombrastro.wasm", "application/wasm"), ("ombrastro.js", "text/javascript")]:
                response, body = get("/" + name, {"Accept-Encoding": offered} if offered else {})
                check(response.status == 200
                      and response.getheader("Content-Encoding") == coding
                      and response.getheader("Content-Type", "").startswith(kind)
                      and "Accept-Encoding" in response.getheader("Vary", "")
                      and body == read(name + suffix),
                      f"{name} asked with Accept-Encoding \"{offered}\": "
                      f"sent {response.getheader('Content-Encoding') or 'as it is'}, "
                      f"{response.getheader('Content-Type')}")
        response, body = get("/", {"Accept-Encoding": "br"})
        check(response.status == 200 and body == read("index.html.br"), "the folder's address sends the page")
        tag = response.getheader("ETag")
        again, _ = get("/", {"Accept-Encoding": "br", "If-None-Match": tag})
        check(again.status == 304, "a page the browser has already is answered 304 Not Modified")
        missing, _ = get("/nothing-here.txt", {})
        check(missing.status == 404, "a missing file is answered 404")
        hidden, _ = get("/../" + os.path.basename(folder) + "/index.html", {})
        check(hidden.status == 404, "no path leaves the folder")
    finally:
        os.killpg(server.pid, signal.SIGTERM)
        server.wait()
    return finish(results)


def finish(results):
    failed = results.count(False)
    print(f"serve: {len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
