# Writes the request rules as a byte array the library links in.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "// Generated from qbxml-rules.json; do not edit.\n#include <cstddef>\nnamespace tarvolaqb::sandbox {\nextern const unsigned char kQbxmlRulesJson[] = {${bytes} 0x00};\nextern const std::size_t kQbxmlRulesJsonSize = sizeof(kQbxmlRulesJson) - 1;\n}\n")
