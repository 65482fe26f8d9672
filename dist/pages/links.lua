-- The links of a page of docs/ as they work where the page is installed.
-- The metadata says where: each entry "NAME.md=NAME.html" of "pagine",
-- apart by commas, turns a link to that page of docs/ into one to its HTML
-- page, anchor kept, and "immagini" names the folder beside the page that
-- holds the pictures of docs/screenshots/. A link to anything else of the
-- repository (a page not installed beside this one, a script, the README)
-- would lead nowhere once installed: it becomes its plain text. A link
-- with a scheme (https:, mailto:) and an anchor of the same page stay as
-- they are. The page's title is its first heading.

local pages = {}
local pictures = 'immagini'

local function has_scheme(target)
    return target:match('^%a[%w+.-]*:') ~= nil
end

-- Where a relative target of docs/ is once installed, or nil.
local function installed(target)
    local path, anchor = target:match('^([^#]*)(#?.*)$')
    path = path:gsub('^%./', '')
    if pages[path] then
        return pages[path] .. anchor
    end
    local picture = path:match('^screenshots/([%w_.-]+%.png)$')
    if picture then
        return pictures .. '/' .. picture .. anchor
    end
    return nil
end

local function read_meta(meta)
    if meta.pagine then
        for entry in pandoc.utils.stringify(meta.pagine):gmatch('[^,]+') do
            local from, to = entry:match('^(.-)=(.+)$')
            if from then
                pages[from] = to
            end
        end
    end
    if meta.immagini then
        pictures = pandoc.utils.stringify(meta.immagini)
    end
end

local function link(element)
    local target = element.target
    if has_scheme(target) or target:sub(1, 1) == '#' then
        return nil
    end
    local place = installed(target)
    if place then
        element.target = place
        return element
    end
    return element.content
end

local function image(element)
    if has_scheme(element.src) then
        return nil
    end
    local place = installed(element.src)
    if place then
        element.src = place
        return element
    end
    return element.caption
end

-- The page's title, for the browser's tab: its first heading, and the game.
local function title(document)
    if document.meta.pagetitle then
        return nil
    end
    for _, block in ipairs(document.blocks) do
        if block.t == 'Header' and block.level == 1 then
            document.meta.pagetitle = pandoc.utils.stringify(block.content) .. " – Il Gioco dell'Ombrastro"
            return document
        end
    end
    return nil
end

return {
    {Meta = read_meta},
    {Link = link, Image = image},
    {Pandoc = title},
}
