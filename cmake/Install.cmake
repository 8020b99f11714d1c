# Installs the exchange library as a package for other tools: include/ as it stands (the public
# headers under include/lumo/) with the forwarding headers of 1.1's include paths, the three
# static libraries lumo_exchange, lumo_util and lumo_platform, the license under
# share/doc/lumo/, and a CMake package, so that another project writes
#   find_package(Lumo 1.2 REQUIRED)
#   target_link_libraries(tool PRIVATE Lumo::exchange)
# and gets the libraries exchange needs with it.
option(LUMO_INSTALL "Generate the install rules of the exchange library" ${PROJECT_IS_TOP_LEVEL})
if(NOT LUMO_INSTALL)
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(lumo_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Lumo)

install(TARGETS lumo_exchange lumo_util lumo_platform
  EXPORT LumoTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The targets' install interface names include/ as the include folder.
install(DIRECTORY include/ compat/include/ DESTINATION include)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumo)

install(EXPORT LumoTargets NAMESPACE Lumo:: DESTINATION ${lumo_package_dir})
configure_package_config_file(cmake/LumoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/LumoConfig.cmake
  INSTALL_DESTINATION ${lumo_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/LumoConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
# The mingw-w64 toolchain file comes with the package, so that a tool cross-builds for Windows
# without Lumo's sources: -DCMAKE_TOOLCHAIN_FILE=<prefix>/lib/cmake/Lumo/mingw-w64-x86_64.cmake.
install(FILES ${PROJECT_BINARY_DIR}/LumoConfig.cmake ${PROJECT_BINARY_DIR}/LumoConfigVersion.cmake
  cmake/mingw-w64-x86_64.cmake
  DESTINATION ${lumo_package_dir})
