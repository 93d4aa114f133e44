# What `cmake --install` puts on a Linux desktop: the program, its manual
# page and user manual, its desktop entry, icons, the MIME type of batch
# project files and AppStream metainfo.
# Sources are in data/ and docs/; tests/install checks the installed tree.
include(GNUInstallDirs)

set(SW_APP_ID org.slidewright.Converter)
set(SW_PROGRAM slidewright)
set(SW_PROJECT_MIME_TYPE application/x-slidewright-project)
# PNG icon sizes, made from the scalable icon; tests/install reads this list.
set(SW_ICON_SIZES 16 32 48 64 128 256)

set(sw_data_src ${PROJECT_SOURCE_DIR}/data)
set(sw_data_bin ${PROJECT_BINARY_DIR}/data)
set(sw_icon_svg ${sw_data_src}/${SW_APP_ID}.svg)
set(sw_hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(TARGETS slidewright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/slidewright.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
include(Manual)          # cmake/Manual.cmake: the user manual that Help opens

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

# A Debian package: `cpack -G DEB` in a build tree (scripts/package does it).
# dpkg-shlibdeps works the dependencies out from the libraries the program
# links (Qt, libzip, pugixml, PCRE2, libgsf).
set(CPACK_PACKAGE_NAME slidewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Slidewright Converter")
set(CPACK_PACKAGE_CONTACT "Slidewright Converter <support@slidewright.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Batch converter of PowerPoint presentations into RTF outlines")
set(CPACK_PACKAGE_DESCRIPTION
    "Converts .ppt, .pptx and .pptm presentations into Rich Text Format outlines, many files at a time,\n"
    "unattended from the command line or in a desktop window, with its own presentation engine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
