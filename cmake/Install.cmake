# cmake --install: the launcher in games, the engine and the game library in lib/games/unicycle
# (Debian's places for a game; a library folder not directly in lib needs no ldconfig), the assets
# and the desktop host's jar in share/unicycle (where the launcher looks, above its own
# folder: desktop/launcher/InstallLayout.h), a desktop entry and the icon in the hicolor sizes.
# cpack (or scripts/package.sh) makes a Debian package of the same files.
include_guard(GLOBAL)

set(UNICYCLE_PRIVATE_LIBS lib/games/unicycle)
set_target_properties(unicycle PROPERTIES INSTALL_RPATH "$ORIGIN/../${UNICYCLE_PRIVATE_LIBS}")
set_target_properties(unicycle_native PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS unicycle RUNTIME DESTINATION games)
install(TARGETS spoke unicycle_native LIBRARY DESTINATION ${UNICYCLE_PRIVATE_LIBS})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/unicycle/assets)
install(FILES ${UNICYCLE_HOST_JAR} DESTINATION share/unicycle)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/unicycle.desktop DESTINATION share/applications)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/unicycle_${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME unicycle.png)
endforeach()
# The changelog and the manual page go in compressed, as Debian has them.
set(UNICYCLE_COMPRESSED)
foreach(name changelog unicycle.6)
  set(compressed ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/${name} > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${name})
  list(APPEND UNICYCLE_COMPRESSED ${compressed})
endforeach()
add_custom_target(unicycle_packaging_docs ALL DEPENDS ${UNICYCLE_COMPRESSED})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION share/doc/unicycle)
install(FILES ${CMAKE_BINARY_DIR}/packaging/unicycle.6.gz DESTINATION share/man/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME unicycle)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_CONTACT "Brimly Dev <dev@brimly.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game: balance a rider on a unicycle")
set(CPACK_PACKAGE_DESCRIPTION "Two buttons push the wheel left and right to keep it under the rider;
the distance ridden is the score, and the best three are kept.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The libraries' packages (SDL2 and its image, font and sound libraries, pugixml, SQLite, the C++
# runtime) come from dpkg-shlibdeps, which also reads the engine's and the game's own libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/engine ${CMAKE_BINARY_DIR}/Classes)
# The launcher loads libjvm when it finds one and plays on without it (the host's ranking, sharing
# and adverts then do nothing), so a Java runtime is recommended, not required: apt installs it by
# default, and a player who leaves it out still has the game.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "default-jre-headless | java11-runtime-headless")
include(CPack)
