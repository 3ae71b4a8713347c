# `cmake --install` of the native build: the engine and clayforge-tool under
# the prefix, a desktop entry and an icon as Linux desktops expect them. The
# entry plays ZORBIT_GAME_DIR, or, when that is empty, the free demo game
# folder, which clayforge-tool writes into the prefix at install time.
include(GNUInstallDirs)
set(ZORBIT_GAME_DIR "" CACHE PATH
    "The Zorbit folder the desktop entry plays (empty: the demo folder written at install)")

install(TARGETS clayforge clayforge-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/clayforge.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)

# Written at install time, so that the paths follow `--prefix` and DESTDIR.
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(game \"${ZORBIT_GAME_DIR}\")
  if(game STREQUAL \"\")
    set(game \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/clayforge/demo\")
    execute_process(COMMAND \"$<TARGET_FILE:clayforge-tool>\" demo \"\${root}/${CMAKE_INSTALL_DATADIR}/clayforge/demo\"
                    RESULT_VARIABLE written)
    if(NOT written EQUAL 0)
      message(FATAL_ERROR \"clayforge-tool demo failed\")
    endif()
  endif()
  set(EXEC \"\\\"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/clayforge\\\" -data \\\"\${game}\\\"\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/linux/clayforge.desktop.in\"
                 \"\${root}/${CMAKE_INSTALL_DATADIR}/applications/clayforge.desktop\" @ONLY)
  message(STATUS \"Installing: \${root}/${CMAKE_INSTALL_DATADIR}/applications/clayforge.desktop (plays \${game})\")
")
