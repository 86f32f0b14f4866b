# Lumora finds tcm.sqlite beside its executable and writes its logs there, so it installs as
# one folder that its user owns and can write to, by default under the user's home:
#
#   <prefix>/Lumora, lumora-db, tcm.sqlite, formulas/, uninstall.sh
#
# Two components: `program` is that folder (the portable tarball holds only it), `desktop` adds
# the desktop entry, the icons, the AppStream metainfo and the launcher under the home of
# whoever runs the install.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND NOT "$ENV{HOME}" STREQUAL "")
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local/opt/lumora" CACHE PATH
        "Folder of the installed program; it must stay writable by its user" FORCE)
endif()

install(TARGETS Lumora RUNTIME DESTINATION . COMPONENT program)
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/README-portable.txt
        DESTINATION . RENAME README.txt COMPONENT program)

if(TARGET lumora-db)
    # The builder and the sources travel with the program, so an update (or the user) can
    # rebuild the database in place.
    install(TARGETS lumora-db RUNTIME DESTINATION . COMPONENT program)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/formulas/ DESTINATION formulas COMPONENT program
            FILES_MATCHING PATTERN "*.json")
endif()

if(TARGET lumora_database)
    # Never copied over an existing database: it holds the user's favourites and history.
    install(CODE "set(LUMORA_BUILT_DATABASE \"${CMAKE_BINARY_DIR}/bin/tcm.sqlite\")"
            COMPONENT program)
    install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/install/InstallDatabase.cmake COMPONENT program)
endif()

if(TARGET lumora_linux_icons)
    install(CODE "
        set(LUMORA_APP_ID \"${LUMORA_APP_ID}\")
        set(LUMORA_ICON_ROOT \"${LUMORA_ICON_ROOT}\")
        set(LUMORA_ICON_SIZES \"${LUMORA_ICON_SIZES}\")
        set(LUMORA_DESKTOP_TEMPLATE \"${LUMORA_DESKTOP_TEMPLATE}\")
        set(LUMORA_METAINFO \"${LUMORA_METAINFO}\")
        set(LUMORA_UNINSTALL_SCRIPT \"${CMAKE_SOURCE_DIR}/resources/linux/uninstall.sh\")"
        COMPONENT desktop)
    install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/install/InstallDesktop.cmake COMPONENT desktop)
endif()
