# Writes the files HERBS_JSON and LISTS_JSON as the char arrays kHerbsJson and
# kIncompatibleJson, without a terminating NUL, into OUTPUT, so that lumora-db carries the herb
# vocabulary and needs no data files at run time.
set(text "// Generated from formulas/vocabulary by tools/db/gen/EmbedText.cmake.\n")
foreach(pair "kHerbsJson=${HERBS_JSON}" "kIncompatibleJson=${LISTS_JSON}")
    string(FIND "${pair}" "=" at)
    string(SUBSTRING "${pair}" 0 ${at} name)
    math(EXPR from "${at} + 1")
    string(SUBSTRING "${pair}" ${from} -1 path)
    file(READ "${path}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND text "const char ${name}[] = {${bytes}};\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
