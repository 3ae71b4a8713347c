# The project's version as a header that resource scripts can include, so
# that every program shows the one version of the build (its VERSIONINFO,
# titles and registry values). Use: zorbit_version_header(<target> [PUBLIC]).
function(zorbit_version_header target)
  set(scope PRIVATE)
  if(ARGC GREATER 1)
    set(scope ${ARGV1})
  endif()
  set(dir ${CMAKE_BINARY_DIR}/generated)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/clayforge_version.h.in ${dir}/clayforge_version.h @ONLY)
  target_include_directories(${target} ${scope} ${dir})
endfunction()
