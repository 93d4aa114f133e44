# What `cmake --install` puts on a Linux desktop, in two components that
# are also the two Debian packages:
#   cli      (package slidewright): the program, which converts without a
#            window and links no Qt, its manual page and user manual, and
#            the package's copyright and changelog;
#   desktop  (package slidewright-desktop): the window, a module the program
#            loads (lib/slidewright/libslidewright-window.so), its desktop
#            entry, icons, the MIME type of batch project files and AppStream
#            metainfo.
# Sources are in data/ and docs/; tests/install checks the installed tree.
include(GNUInstallDirs)
# Everything installed without a component of its own (the user manual of
# cmake/Manual.cmake) belongs to the program.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME cli)

set(SW_APP_ID org.slidewright.Converter)
set(SW_PROGRAM slidewright)
set(SW_PROJECT_MIME_TYPE application/x-slidewright-project)
# PNG icon sizes, made from the scalable icon; tests/install reads this list.
set(SW_ICON_SIZES 16 32 48 64 128 256)

set(sw_data_src ${PROJECT_SOURCE_DIR}/data)
set(sw_data_bin ${PROJECT_BINARY_DIR}/data)
set(sw_icon_svg ${sw_data_src}/${SW_APP_ID}.svg)
set(sw_hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(TARGETS slidewright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
include(Manual)          # cmake/Manual.cmake: the user manual that Help opens

# The JSON Schema of OutputFormat=json: beside the program in the build tree,
# and in the program's data folder when installed.
set(SW_OUTLINE_SCHEMA slidewright-outline.schema.json)
configure_file(${PROJECT_SOURCE_DIR}/data/${SW_OUTLINE_SCHEMA} ${PROJECT_BINARY_DIR}/${SW_OUTLINE_SCHEMA} COPYONLY)
install(FILES ${PROJECT_SOURCE_DIR}/data/${SW_OUTLINE_SCHEMA} DESTINATION ${CMAKE_INSTALL_DATADIR}/slidewright COMPONENT cli)

# The manual page and the packages' changelogs are installed compressed, as
# man and Debian expect (gzip -9n: no name or time stamp in the file).
find_program(SW_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/slidewright.1.gz
    COMMAND ${SW_GZIP} -9nc ${PROJECT_BINARY_DIR}/slidewright.1 > ${PROJECT_BINARY_DIR}/slidewright.1.gz
    DEPENDS ${PROJECT_BINARY_DIR}/slidewright.1
    COMMENT "Compressing the manual page")
install(FILES ${PROJECT_BINARY_DIR}/slidewright.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cli)

# Each package's copyright and changelog, in its own folder below
# share/doc. The changelog's date is the time of the build, or
# SOURCE_DATE_EPOCH for a reproducible one.
set(SW_DEBIAN_REVISION 1)
set(SW_PACKAGE_VERSION ${PROJECT_VERSION}-${SW_DEBIAN_REVISION})
set(SW_MAINTAINER "Slidewright Converter <support@slidewright.org>")
string(TIMESTAMP sw_build_year "%Y" UTC)
string(TIMESTAMP sw_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(sw_doc_files)
foreach(package slidewright slidewright-desktop)
    if(package STREQUAL slidewright)
        set(component cli)
    else()
        set(component desktop)
        if(NOT SW_BUILD_WINDOW)
            continue()
        endif()
    endif()
    set(dir ${PROJECT_BINARY_DIR}/doc/${package})
    file(WRITE ${dir}/copyright
        "Slidewright Converter\n"
        "Copyright ${sw_build_year} Slidewright Converter <support@slidewright.org>\n"
        "\n"
        "All rights reserved. The program may be used and copied as its licence\n"
        "from Slidewright Converter allows. Ask support@slidewright.org.\n")
    file(WRITE ${dir}/changelog.Debian
        "${package} (${SW_PACKAGE_VERSION}) unstable; urgency=medium\n"
        "\n"
        "  * Release ${PROJECT_VERSION}.\n"
        "\n"
        " -- ${SW_MAINTAINER}  ${sw_changelog_date}\n")
    add_custom_command(OUTPUT ${dir}/changelog.Debian.gz
        COMMAND ${SW_GZIP} -9nc ${dir}/changelog.Debian > ${dir}/changelog.Debian.gz
        DEPENDS ${dir}/changelog.Debian
        COMMENT "Compressing the changelog of ${package}")
    list(APPEND sw_doc_files ${dir}/changelog.Debian.gz)
    install(FILES ${dir}/copyright ${dir}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
add_custom_target(sw_package_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/slidewright.1.gz ${sw_doc_files})
add_dependencies(slidewright sw_package_docs)

if(SW_BUILD_WINDOW)
# The window module, in the program's own folder below the library folder
# (src/main.cpp looks for it there, from the program's folder). Not an
# executable: a module that only the program loads.
install(TARGETS slidewright-window LIBRARY DESTINATION ${SW_WINDOW_MODULE_DIR} COMPONENT desktop
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME desktop)
# The desktop entry runs the command of the package slidewright, which this
# one depends on; lintian is told so.
file(WRITE ${PROJECT_BINARY_DIR}/doc/slidewright-desktop.lintian-overrides
    "slidewright-desktop: desktop-command-not-in-package slidewright [usr/share/applications/${SW_APP_ID}.desktop]\n")
install(FILES ${PROJECT_BINARY_DIR}/doc/slidewright-desktop.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME slidewright-desktop)

configure_file(${sw_data_src}/${SW_APP_ID}.desktop.in ${sw_data_bin}/${SW_APP_ID}.desktop @ONLY)
configure_file(${sw_data_src}/${SW_APP_ID}.metainfo.xml.in ${sw_data_bin}/${SW_APP_ID}.metainfo.xml @ONLY)

install(FILES ${sw_data_bin}/${SW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${sw_data_bin}/${SW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${sw_data_src}/${SW_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${SW_APP_ID}.xml)
install(FILES ${sw_icon_svg} DESTINATION ${sw_hicolor}/scalable/apps)

# The PNG icons are rendered at build time by rsvg-convert (Debian package
# librsvg2-bin, installed by scripts/setup). Building the program makes them,
# so an install after `--target slidewright` has them too.
find_program(SW_RSVG_CONVERT rsvg-convert)
if(SW_RSVG_CONVERT)
    set(sw_pngs)
    foreach(size ${SW_ICON_SIZES})
        set(dir ${sw_data_bin}/icons/${size}x${size})
        set(png ${dir}/${SW_APP_ID}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${SW_RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio
                    --output ${png} ${sw_icon_svg}
            DEPENDS ${sw_icon_svg}
            COMMENT "Rendering the ${size}x${size} icon"
            VERBATIM)
        list(APPEND sw_pngs ${png})
        install(FILES ${png} DESTINATION ${sw_hicolor}/${size}x${size}/apps)
    endforeach()
    add_custom_target(sw_desktop_icons ALL DEPENDS ${sw_pngs})
    add_dependencies(slidewright sw_desktop_icons)
else()
    message(WARNING "rsvg-convert was not found (Debian package librsvg2-bin; "
        "scripts/setup installs it): the PNG icons are neither made nor installed, "
        "and the install test fails.")
endif()

endif()  # SW_BUILD_WINDOW

# The Debian packages: `cpack -G DEB` in a build tree (scripts/package does
# it) makes one package per component. dpkg-shlibdeps works each package's
# dependencies out from the libraries its files link: the program libzip,
# pugixml and PCRE2; the window Qt.
set(CPACK_PACKAGE_NAME slidewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Slidewright Converter")
set(CPACK_PACKAGE_CONTACT ${SW_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)    # one package per component
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SW_DEBIAN_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A description's lines are kept under 80 characters and hold no ";"
# (CPack would take it for a list separator).
set(CPACK_DEBIAN_CLI_PACKAGE_NAME slidewright)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CLI_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CLI_DESCRIPTION "batch converter of PowerPoint presentations into RTF outlines
Converts .ppt, .pptx and .pptm presentations into Rich Text Format outlines,
many files at a time, unattended from the command line, with its own
presentation engine. Large archives can be split into parts converted at
once on several cores or machines.
The window that lists and converts files on a desktop is in the package
slidewright-desktop.")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME slidewright-desktop)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "slidewright (= ${SW_PACKAGE_VERSION})")
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION "desktop window of the Slidewright presentation converter
The window of Slidewright Converter (the command slidewright without the
option PureConsole=1): choose presentations and folders, see every file found
and its result, and convert them into Rich Text Format outlines. With a
desktop entry, icons, the MIME type of batch project files and AppStream
metainfo, so that a file manager offers it for presentations.")
include(CPack)
