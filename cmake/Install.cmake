# Installs the exchange library as a package for other tools: the public headers under include/
# (so that "exchange/Exchange.h" is included the same way in this tree and from an installed
# one), the three static libraries, the license under share/doc/lumo/, and a CMake package, so
# that another project writes
#   find_package(Lumo 1.1 REQUIRED)
#   target_link_libraries(tool PRIVATE Lumo::exchange)
# and gets the libraries exchange needs with it.
option(LUMO_INSTALL "Generate the install rules of the exchange library" ${PROJECT_IS_TOP_LEVEL})
if(NOT LUMO_INSTALL)
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(lumo_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Lumo)

install(TARGETS exchange lumo_util lumo_platform
  EXPORT LumoTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The targets' install interface names include/ as the include folder.
install(FILES exchange/Exchange.h exchange/Growth.h DESTINATION include/exchange)
install(FILES util/MyFunc.h DESTINATION include/util)
install(FILES platform/Platform.h DESTINATION include/platform)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumo)

install(EXPORT LumoTargets NAMESPACE Lumo:: DESTINATION ${lumo_package_dir})
configure_package_config_file(cmake/LumoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/LumoConfig.cmake
  INSTALL_DESTINATION ${lumo_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/LumoConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/LumoConfig.cmake ${PROJECT_BINARY_DIR}/LumoConfigVersion.cmake
  DESTINATION ${lumo_package_dir})
