# `make package`: a Debian package of the installed layout. Its dependencies
# come from the libraries the programs link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvalis)
set(CPACK_PACKAGE_VENDOR "The Orvalis developers")
set(CPACK_PACKAGE_CONTACT "The Orvalis developers <developers@orvalis.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "ship designer for tabletop fleet battles, with its points cost")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Orvalis is for players of a tabletop fleet wargame played with miniatures.\n"
  "A player designs a ship class and sees its points cost change with every\n"
  "choice, under a points system read from plain-text files that players\n"
  "write and share. orvalis-cli prices and checks ship and rules files from\n"
  "the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVALIS_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
