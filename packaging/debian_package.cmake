# `cpack -G DEB`: the tool's component only; the emulators stay out of the package.
set(CPACK_PACKAGE_NAME kiro)
set(CPACK_PACKAGE_VENDOR Parvela)
set(CPACK_PACKAGE_CONTACT "Parvela <support@parvela.example.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion tool for the Kiro golf GPS device")
# Debian shows these lines as they stand: at most 80 characters each.
set(CPACK_PACKAGE_DESCRIPTION
  "Updates the golf-course data and the system data of a Kiro handheld golf GPS\n\
device attached over USB, manages its favourite courses and saves its location\n\
log. It holds the desktop program kiro-tool, the command-line tool kiro and the\n\
udev rule that gives the user at the machine access to the device.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.parvela.example.com/kiro/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tool)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME kiro)
set(CPACK_DEBIAN_TOOL_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_TOOL_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the save dialog, the buttons of the boxes) in the run's language.
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "qt6-translations-l10n")
# Han text in the glyph forms of the chosen language.
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS "fonts-noto-cjk")
# The tools that the doctor's fixes name.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "usbutils, acl")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst
  ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
