# Writes the page with the program's size in bytes, for the download's
# progress. Usage: cmake -DWASM=... -DTEMPLATE=... -DOUTPUT=...
#                        -DOMBRASTRO_PAGE_WIDTH=... -P page.cmake
file(SIZE "${WASM}" OMBRASTRO_WASM_BYTES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
