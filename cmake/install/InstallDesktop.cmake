# Runs at install time: puts the desktop entry, the icons, the AppStream metainfo and the
# `lumora` launcher into the home of whoever installs, pointing at the installed folder.
if("$ENV{HOME}" STREQUAL "")
    message(FATAL_ERROR "HOME is not set: cannot tell where the desktop entry belongs")
endif()
set(data_home "$ENV{XDG_DATA_HOME}")
if(data_home STREQUAL "")
    set(data_home "$ENV{HOME}/.local/share")
endif()
set(bin_home "$ENV{HOME}/.local/bin")

set(program "${CMAKE_INSTALL_PREFIX}/Lumora")
set(data_dest "$ENV{DESTDIR}${data_home}")
set(bin_dest "$ENV{DESTDIR}${bin_home}")
set(installed "")

# Exec quotes the path as the desktop entry format asks: inside double quotes a backslash
# goes before " ` $ and \, and then the value's own escapes double every backslash and %.
set(quoted "${program}")
foreach(special "\\" "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" quoted "${quoted}")
endforeach()
set(DESKTOP_EXEC "\"${quoted}\"")
string(REPLACE "\\" "\\\\" DESKTOP_EXEC "${DESKTOP_EXEC}")
string(REPLACE "%" "%%" DESKTOP_EXEC "${DESKTOP_EXEC}")
string(REPLACE "\\" "\\\\" DESKTOP_TRYEXEC "${program}")

set(entry "${data_dest}/applications/${LUMORA_APP_ID}.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${LUMORA_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND installed "${data_home}/applications/${LUMORA_APP_ID}.desktop")

foreach(size ${LUMORA_ICON_SIZES})
    set(sub "icons/hicolor/${size}x${size}/apps")
    file(INSTALL DESTINATION "${data_dest}/${sub}" TYPE FILE
         FILES "${LUMORA_ICON_ROOT}/${size}x${size}/apps/${LUMORA_APP_ID}.png")
    list(APPEND installed "${data_home}/${sub}/${LUMORA_APP_ID}.png")
endforeach()

file(INSTALL DESTINATION "${data_dest}/metainfo" TYPE FILE FILES "${LUMORA_METAINFO}")
list(APPEND installed "${data_home}/metainfo/${LUMORA_APP_ID}.metainfo.xml")

# The launcher is a symbolic link: Lumora looks for its database beside the real executable.
# Whatever else the user keeps under that name is left alone.
set(launcher "${bin_dest}/lumora")
if(EXISTS "${launcher}" AND NOT IS_SYMLINK "${launcher}")
    message(WARNING "${launcher} exists and is not a link; it is left as it is. "
                    "Start Lumora as ${program}.")
else()
    message(STATUS "Installing: ${launcher} -> ${program}")
    file(MAKE_DIRECTORY "${bin_dest}")
    file(CREATE_LINK "${program}" "${launcher}" SYMBOLIC)
    list(APPEND installed "${bin_home}/lumora")
endif()

# The uninstaller reads what was put outside the program folder from this list.
set(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
string(REPLACE ";" "\n" listing "${installed}")
file(WRITE "${dir}/desktop-files.txt" "${listing}\n")
file(INSTALL DESTINATION "${dir}" TYPE PROGRAM FILES "${LUMORA_UNINSTALL_SCRIPT}")

if("$ENV{DESTDIR}" STREQUAL "")
    find_program(update_desktop_database update-desktop-database)
    if(update_desktop_database)
        execute_process(COMMAND "${update_desktop_database}" -q "${data_home}/applications"
                        RESULT_VARIABLE ignored)
    endif()
    find_program(update_icon_cache gtk-update-icon-cache)
    if(update_icon_cache AND EXISTS "${data_home}/icons/hicolor/index.theme")
        execute_process(COMMAND "${update_icon_cache}" -q -t "${data_home}/icons/hicolor"
                        RESULT_VARIABLE ignored)
    endif()
endif()
string(FIND ":$ENV{PATH}:" ":${bin_home}:" on_path)
if(on_path EQUAL -1)
    message(STATUS "${bin_home} is not on PATH: add it to start Lumora as `lumora`")
endif()
