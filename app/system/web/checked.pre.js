// The checked page alone (scripts/web --checked), before the program's own
// code: Emscripten instantiates the program itself, not Qt's loader from
// the module it compiled, since only then does it make the offset
// converter that the sanitizers' stacks are read with. The program is
// then downloaded again.
delete Module['instantiateWasm'];
