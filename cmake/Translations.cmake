# The translations: each po/NAME.po of po/LINGUAS compiled by msgfmt (its checks on) into
# locale/NAME/LC_MESSAGES/hexmire.mo of the build tree, where the programs inside it find them,
# and installed under share/locale. Beside them the pseudo-language en@pseudo, made from the
# English catalogue for the tests (never installed). `make po` brings the catalogues up to date
# with the sources (po/update.sh).
find_program(HEXMIRE_MSGFMT msgfmt REQUIRED)
find_program(HEXMIRE_PYTHON python3 REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS HEXMIRE_LANGUAGES REGEX "^[^#]")
set(HEXMIRE_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
set(HEXMIRE_PO_FILES)
set(HEXMIRE_MO_FILES)
foreach(lang ${HEXMIRE_LANGUAGES})
  set(dir ${HEXMIRE_LOCALE_DIR}/${lang}/LC_MESSAGES)
  add_custom_command(OUTPUT ${dir}/hexmire.mo
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
                     COMMAND ${HEXMIRE_MSGFMT} --check -o ${dir}/hexmire.mo ${CMAKE_SOURCE_DIR}/po/${lang}.po
                     DEPENDS ${CMAKE_SOURCE_DIR}/po/${lang}.po
                     COMMENT "Compiling the ${lang} texts")
  list(APPEND HEXMIRE_PO_FILES ${CMAKE_SOURCE_DIR}/po/${lang}.po)
  list(APPEND HEXMIRE_MO_FILES ${dir}/hexmire.mo)
  install(FILES ${dir}/hexmire.mo DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
set(pseudo_dir ${HEXMIRE_LOCALE_DIR}/en@pseudo/LC_MESSAGES)
add_custom_command(OUTPUT ${pseudo_dir}/hexmire.mo
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${pseudo_dir}
                   COMMAND ${HEXMIRE_PYTHON} ${CMAKE_SOURCE_DIR}/po/pseudo.py ${CMAKE_SOURCE_DIR}/po/hexmire.pot
                           ${CMAKE_BINARY_DIR}/en@pseudo.po
                   COMMAND ${HEXMIRE_MSGFMT} --check-format -o ${pseudo_dir}/hexmire.mo ${CMAKE_BINARY_DIR}/en@pseudo.po
                   DEPENDS ${CMAKE_SOURCE_DIR}/po/pseudo.py ${CMAKE_SOURCE_DIR}/po/hexmire.pot
                   COMMENT "Making the pseudo-language")
add_custom_target(hexmire_translations ALL DEPENDS ${HEXMIRE_MO_FILES} ${pseudo_dir}/hexmire.mo)
