/* Reads and presses the windows that a Windows program shows, for the
 * checks that go through the installer's pages under Wine as a player does.
 *
 *   dialogs watch LOG STOP  writes to LOG, in UTF-8, every text shown until
 *                           the file STOP exists: one line for each visible
 *                           top-level window ("window", its title) and one
 *                           for each visible control in it (class, id,
 *                           state, text); a line already written is not
 *                           written again, so that LOG holds every state
 *                           that was on the screen, in the order it came.
 *   dialogs click TITLE ID  presses the button with the id ID in the window
 *                           with the title TITLE, if the window takes input
 *                           (no modal dialog is over it) and the button is
 *                           shown and enabled;
 *   dialogs click-dialog TITLE ID
 *                           the same in the modal dialog over that window;
 *   dialogs uncheck TITLE   clears every check box shown in that window.
 *
 * click and uncheck end with status 0 once done and 2 when no window has
 * what they look for, so that the caller retries until the page is there.
 * Line breaks of a text are written as \n, tabs as spaces.
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

enum { TEXT_MAX = 4096 };

static HANDLE log_file;
static char **seen;
static size_t seen_count, seen_capacity;

static void record(const wchar_t *line)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, NULL, 0, NULL, NULL);
    char *utf8 = malloc((size_t)size + 1);
    if (!utf8)
        exit(1);
    WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, size, NULL, NULL);
    for (size_t i = 0; i < seen_count; ++i) {
        if (strcmp(seen[i], utf8) == 0) {
            free(utf8);
            return;
        }
    }
    if (seen_count == seen_capacity) {
        seen_capacity = seen_capacity ? 2 * seen_capacity : 256;
        seen = realloc(seen, seen_capacity * sizeof *seen);
        if (!seen)
            exit(1);
    }
    seen[seen_count++] = utf8;
    size_t length = strlen(utf8);
    utf8[length] = '\n';
    DWORD written;
    WriteFile(log_file, utf8, (DWORD)length + 1, &written, NULL);
    utf8[length] = '\0';
}

/* A text on one line: CR LF and LF become \n, CR and tabs a space. */
static void flatten(const wchar_t *text, wchar_t *out, size_t out_size)
{
    size_t n = 0;
    for (; *text && n + 3 < out_size; ++text) {
        if (*text == L'\r' && text[1] == L'\n')
            continue;
        if (*text == L'\n') {
            out[n++] = L'\\';
            out[n++] = L'n';
        } else {
            out[n++] = (*text == L'\r' || *text == L'\t') ? L' ' : *text;
        }
    }
    out[n] = L'\0';
}

static BOOL is_class(HWND window, const wchar_t *name)
{
    wchar_t class_name[64];
    return GetClassNameW(window, class_name, 64) && _wcsicmp(class_name, name) == 0;
}

static BOOL is_check_box(HWND window)
{
    if (!is_class(window, L"Button"))
        return FALSE;
    LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

/* The text of a window of another process: an edit control keeps its own,
 * which only WM_GETTEXT gives; the others' is the window's title. */
static void text_of(HWND window, wchar_t *text)
{
    text[0] = L'\0';
    if (is_class(window, L"Edit")) {
        DWORD_PTR length;
        if (!SendMessageTimeoutW(window, WM_GETTEXT, TEXT_MAX, (LPARAM)text,
                                 SMTO_ABORTIFHUNG, 2000, &length))
            text[0] = L'\0';
        text[TEXT_MAX - 1] = L'\0';
    } else {
        GetWindowTextW(window, text, TEXT_MAX);
        /* A picture's resource number, not a text. */
        if (text[0] == 0xFFFF)
            text[0] = L'\0';
    }
}

static BOOL CALLBACK record_control(HWND control, LPARAM unused)
{
    (void)unused;
    if (!IsWindowVisible(control))
        return TRUE;
    static wchar_t text[TEXT_MAX], flat[2 * TEXT_MAX], line[2 * TEXT_MAX + 128];
    wchar_t class_name[64] = L"";
    GetClassNameW(control, class_name, 64);
    text_of(control, text);
    flatten(text, flat, 2 * TEXT_MAX);
    const wchar_t *state = IsWindowEnabled(control) ? L"enabled" : L"disabled";
    DWORD_PTR check;
    if (is_check_box(control) &&
        SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &check))
        state = check == BST_CHECKED ? L"checked" : L"unchecked";
    swprintf(line, sizeof line / sizeof *line, L"%ls\t%d\t%ls\t%ls", class_name,
             GetDlgCtrlID(control), state, flat);
    record(line);
    return TRUE;
}

static BOOL CALLBACK record_window(HWND window, LPARAM unused)
{
    (void)unused;
    if (!IsWindowVisible(window))
        return TRUE;
    static wchar_t text[TEXT_MAX], flat[2 * TEXT_MAX], line[2 * TEXT_MAX + 16];
    GetWindowTextW(window, text, TEXT_MAX);
    flatten(text, flat, 2 * TEXT_MAX);
    swprintf(line, sizeof line / sizeof *line, L"window\t%ls", flat);
    record(line);
    EnumChildWindows(window, record_control, 0);
    return TRUE;
}

static int watch(const wchar_t *log_path, const wchar_t *stop_path)
{
    log_file = CreateFileW(log_path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (log_file == INVALID_HANDLE_VALUE) {
        fwprintf(stderr, L"dialogs: cannot write %ls\n", log_path);
        return 1;
    }
    while (GetFileAttributesW(stop_path) == INVALID_FILE_ATTRIBUTES) {
        EnumWindows(record_window, 0);
        Sleep(20);
    }
    CloseHandle(log_file);
    return 0;
}

/* The visible top-level window with this title, or NULL. */
struct titled {
    const wchar_t *title;
    HWND found;
};

static BOOL CALLBACK find_titled(HWND window, LPARAM data)
{
    struct titled *titled = (struct titled *)data;
    static wchar_t text[TEXT_MAX];
    if (!IsWindowVisible(window))
        return TRUE;
    /* A page's subcaption, a space, follows the title on most pages. */
    int length = GetWindowTextW(window, text, TEXT_MAX);
    while (length > 0 && text[length - 1] == L' ')
        text[--length] = L'\0';
    if (wcscmp(text, titled->title) == 0) {
        titled->found = window;
        return FALSE;
    }
    return TRUE;
}

static HWND window_titled(const wchar_t *title)
{
    struct titled titled = {title, NULL};
    EnumWindows(find_titled, (LPARAM)&titled);
    return titled.found;
}

/* The modal dialog over a window: a visible, enabled top-level window that
 * it owns (the owner of a dialog opened from a child is its top-level
 * window). */
struct owned {
    HWND owner, found;
};

static BOOL CALLBACK find_owned(HWND window, LPARAM data)
{
    struct owned *owned = (struct owned *)data;
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner && GetAncestor(owner, GA_ROOT) == owned->owner && IsWindowVisible(window) &&
        IsWindowEnabled(window)) {
        owned->found = window;
        return FALSE;
    }
    return TRUE;
}

/* What click and uncheck look for in a window, and what they found. */
struct search {
    int id;           /* the button's id; 0 for every check box */
    HWND found;
};

static BOOL CALLBACK find_control(HWND control, LPARAM data)
{
    struct search *search = (struct search *)data;
    if (!IsWindowVisible(control) || !IsWindowEnabled(control))
        return TRUE;
    if (search->id != 0) {
        if (GetDlgCtrlID(control) == search->id && is_class(control, L"Button")) {
            search->found = control;
            return FALSE;
        }
    } else if (is_check_box(control)) {
        DWORD_PTR result;
        SendMessageTimeoutW(control, BM_SETCHECK, BST_UNCHECKED, 0, SMTO_ABORTIFHUNG, 2000, &result);
        search->found = control;
    }
    return TRUE;
}

/* The window that click and uncheck act on: the one titled TITLE, or with
 * "dialog" the modal dialog over it; only while it takes input. */
static HWND target(const wchar_t *title, BOOL dialog)
{
    HWND window = window_titled(title);
    if (window && dialog) {
        struct owned owned = {window, NULL};
        EnumWindows(find_owned, (LPARAM)&owned);
        window = owned.found;
    }
    return window && IsWindowEnabled(window) ? window : NULL;
}

int wmain(int argc, wchar_t **argv)
{
    if (argc == 4 && wcscmp(argv[1], L"watch") == 0)
        return watch(argv[2], argv[3]);
    BOOL dialog = argc == 4 && wcscmp(argv[1], L"click-dialog") == 0;
    if ((argc == 4 && wcscmp(argv[1], L"click") == 0) || dialog) {
        struct search search = {_wtoi(argv[3]), NULL};
        if (search.id == 0)
            return 64;
        HWND window = target(argv[2], dialog);
        if (!window)
            return 2;
        EnumChildWindows(window, find_control, (LPARAM)&search);
        if (!search.found)
            return 2;
        /* What a press of the button sends to its dialog. */
        PostMessageW(GetParent(search.found), WM_COMMAND,
                     MAKEWPARAM(search.id, BN_CLICKED), (LPARAM)search.found);
        return 0;
    }
    if (argc == 3 && wcscmp(argv[1], L"uncheck") == 0) {
        struct search search = {0, NULL};
        HWND window = target(argv[2], FALSE);
        if (window)
            EnumChildWindows(window, find_control, (LPARAM)&search);
        return search.found ? 0 : 2;
    }
    fwprintf(stderr, L"usage: dialogs watch LOG STOP | click TITLE ID | click-dialog TITLE ID"
                     L" | uncheck TITLE\n");
    return 64;
}
