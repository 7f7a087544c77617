# Writes a file as a byte array a library links in:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=kName -DNAMESPACE=ns -P EmbedFile.cmake
# gives ns::kName[] (zero-terminated) and ns::kNameSize (without the zero).
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
get_filename_component(source ${INPUT} NAME)
file(WRITE ${OUTPUT} "// Generated from ${source}; do not edit.\n#include <cstddef>\nnamespace ${NAMESPACE} {\nextern const unsigned char ${SYMBOL}[] = {${bytes} 0x00};\nextern const std::size_t ${SYMBOL}Size = sizeof(${SYMBOL}) - 1;\n}\n")
