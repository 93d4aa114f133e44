# The user manual that Help opens: docs/manual.md, with its table of options
# made anew from the program's option list (cmake/ManualOptions.cmake reads it
# from the manual page), turned by pandoc into one HTML page that needs no
# other file. It is made beside the program as slidewright.html (where Help
# finds it in the build tree) and installed as share/doc/slidewright/manual.html
# (where Help finds it from bin/, src/support/TkdInfoPages.cpp). Building the
# program makes it, so an install after `--target slidewright` has it too.
# Included by cmake/Install.cmake; tests/install checks the table and the
# installed page.
set(sw_manual_source ${PROJECT_SOURCE_DIR}/docs/manual.md)
set(sw_manual_script ${PROJECT_SOURCE_DIR}/cmake/ManualOptions.cmake)
set(sw_manual_markdown ${PROJECT_BINARY_DIR}/docs/manual.md)
set(SW_MAN_PAGE ${PROJECT_BINARY_DIR}/slidewright.1)  # made by src/app (make_manpage)
get_target_property(sw_program_dir slidewright RUNTIME_OUTPUT_DIRECTORY)
set(SW_MANUAL_HTML ${sw_program_dir}/slidewright.html)
# Not GNUInstallDirs' DOCDIR, which is named after the CMake project.
set(SW_MANUAL_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/${SW_PROGRAM})

# pandoc: Debian package pandoc, installed by scripts/setup.
find_program(SW_PANDOC pandoc)
if(SW_PANDOC)
    add_custom_command(OUTPUT ${sw_manual_markdown}
        COMMAND ${CMAKE_COMMAND} -DMAN_PAGE=${SW_MAN_PAGE} -DMANUAL=${sw_manual_source}
                -DOUTPUT=${sw_manual_markdown} -P ${sw_manual_script}
        DEPENDS ${sw_manual_source} ${sw_manual_script} ${SW_MAN_PAGE} sw_manpage
        COMMENT "Writing the table of options into the user manual"
        VERBATIM)
    # Standalone HTML5 with pandoc's own inline style sheet: no link, script
    # or picture outside the page.
    add_custom_command(OUTPUT ${SW_MANUAL_HTML}
        COMMAND ${SW_PANDOC} --from=markdown --to=html5 --standalone --toc
                "--metadata=title:Slidewright Converter" "--metadata=subtitle:User manual, version ${PROJECT_VERSION}"
                --metadata=lang:en --metadata=toc-title:Contents
                --output=${SW_MANUAL_HTML} ${sw_manual_markdown}
        DEPENDS ${sw_manual_markdown}
        COMMENT "Writing the user manual slidewright.html"
        VERBATIM)
    add_custom_target(sw_manual ALL DEPENDS ${SW_MANUAL_HTML})
    add_dependencies(slidewright sw_manual)
    install(FILES ${SW_MANUAL_HTML} DESTINATION ${SW_MANUAL_INSTALL_DIR} RENAME manual.html)
else()
    message(WARNING "pandoc was not found (Debian package pandoc; scripts/setup installs it): "
        "the user manual that Help opens is neither made nor installed, and the install test fails.")
endif()
