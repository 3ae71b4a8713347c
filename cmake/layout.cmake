# Source collection by convention, so that adding a file never means editing
# a list: files named *_win32.cpp build only for Windows, *_posix.cpp only
# elsewhere, sdl_*.cpp and fluid_*.cpp (the native back ends on SDL2 and
# FluidSynth) only natively, and entry_*.cpp are program entry points kept
# out of libraries.
function(zorbit_collect out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(kept "")
  foreach(f IN LISTS found)
    get_filename_component(name ${f} NAME)
    if(name MATCHES "^entry_")
      continue()
    endif()
    if(WIN32 AND (name MATCHES "_posix\\.cpp$" OR name MATCHES "^(sdl|fluid)_"))
      continue()
    endif()
    if(NOT WIN32 AND name MATCHES "_win32\\.cpp$")
      continue()
    endif()
    list(APPEND kept ${f})
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Static linking for the Windows programs: without it they need the MinGW
# runtime DLLs and silently fail to start under Wine.
if(WIN32)
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_options(-msse2 -mfpmath=sse)
endif()
