# lumora_defaults: what every target of the project is compiled with, linked PRIVATE by each.
#
# Strict warnings everywhere. Qt's stricter string handling for the program's code: no silent
# conversion of char strings to QString (each literal says its encoding) and QStringBuilder
# for concatenations. A target whose LUMORA_ASCII_CASTS property is ON keeps the implicit
# conversions; the tests set it, as their expected texts are written as plain literals.
add_library(lumora_defaults INTERFACE)
target_compile_options(lumora_defaults INTERFACE -Wall -Wextra -Wpedantic -Werror)
target_compile_definitions(lumora_defaults INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:LUMORA_ASCII_CASTS>>>:QT_NO_CAST_FROM_ASCII>
    QT_USE_QSTRINGBUILDER)
