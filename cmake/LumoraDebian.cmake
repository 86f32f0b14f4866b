# `cpack -G DEB` makes lumora_<version>_<arch>.deb, laid out as Debian expects:
#
#   /usr/lib/lumora     Lumora, lumora-db and the `system-install` mark
#   /usr/share/lumora   the bundled tcm.sqlite and formulas/
#   /usr/bin/lumora     a link to the program
#   /usr/share/{applications,icons,metainfo,doc/lumora,man/man1}
#
# The files are the `debian` component, which neither the per-user install nor the tarball
# contains. The mark makes Lumora keep each user's database and logs in the user's data
# folder, as nothing under /usr is written after the install.
if(NOT TARGET lumora-db OR NOT TARGET lumora_database OR NOT TARGET lumora_linux_icons)
    return()
endif()

set(deb_stage ${CMAKE_BINARY_DIR}/debian)
file(MAKE_DIRECTORY ${deb_stage})
file(WRITE ${deb_stage}/system-install "../../share/lumora\n")

set(DESKTOP_EXEC lumora)
set(DESKTOP_TRYEXEC lumora)
configure_file(${LUMORA_DESKTOP_TEMPLATE} ${deb_stage}/${LUMORA_APP_ID}.desktop @ONLY)

configure_file(${CMAKE_SOURCE_DIR}/resources/debian/changelog.in ${deb_stage}/changelog @ONLY)
find_program(LUMORA_GZIP gzip REQUIRED)
add_custom_command(
    OUTPUT ${deb_stage}/changelog.gz
    COMMAND ${LUMORA_GZIP} -9nf -k ${deb_stage}/changelog
    DEPENDS ${deb_stage}/changelog
    VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/lumora.1.in ${deb_stage}/lumora.1 @ONLY)
add_custom_command(
    OUTPUT ${deb_stage}/lumora.1.gz
    COMMAND ${LUMORA_GZIP} -9nf -k ${deb_stage}/lumora.1
    DEPENDS ${deb_stage}/lumora.1
    VERBATIM)
add_custom_target(lumora_debian_docs ALL DEPENDS ${deb_stage}/changelog.gz ${deb_stage}/lumora.1.gz)

set(component COMPONENT debian EXCLUDE_FROM_ALL)
install(TARGETS Lumora lumora-db RUNTIME DESTINATION lib/lumora ${component})
install(FILES ${deb_stage}/system-install DESTINATION lib/lumora ${component})
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(CREATE_LINK ../lib/lumora/Lumora \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/lumora\"
         SYMBOLIC)" ${component})
install(FILES ${CMAKE_BINARY_DIR}/bin/tcm.sqlite DESTINATION share/lumora ${component})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/formulas/ DESTINATION share/lumora/formulas ${component}
        FILES_MATCHING PATTERN "*.json")
install(FILES ${deb_stage}/${LUMORA_APP_ID}.desktop DESTINATION share/applications ${component})
install(DIRECTORY ${LUMORA_ICON_ROOT}/ DESTINATION share/icons/hicolor ${component})
install(FILES ${LUMORA_METAINFO} DESTINATION share/metainfo ${component})
install(FILES ${CMAKE_SOURCE_DIR}/resources/debian/copyright ${deb_stage}/changelog.gz
        DESTINATION share/doc/lumora ${component})
install(FILES ${deb_stage}/lumora.1.gz DESTINATION share/man/man1 ${component})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME lumora)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lumora developers <lumora@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "杏林拾珍 (Lumora) searches a local collection of Traditional Chinese Medicine
formulas by name, herb, efficacy, classical source or the pinyin initials of
a name, and shows the whole formula with its herbs and doses. Favourites and
recent searches are kept per user. The interface is in Simplified Chinese and
works without a network.")
# The libraries the executables link come from dpkg-shlibdeps; Qt's platform plugins and the
# Chinese font do not show up there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/CPackPerGenerator.cmake)
