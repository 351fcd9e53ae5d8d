# Helpers shared by every folder's CMakeLists.
#
# ELD_LIBS collects every library target of the project, in link order (game first, engine last),
# so tests, benchmarks and tools can link "everything that exists" without naming each library.
set_property(GLOBAL PROPERTY ELD_LIBS "")

function(eld_register_lib target)
  get_property(libs GLOBAL PROPERTY ELD_LIBS)
  list(PREPEND libs ${target})
  set_property(GLOBAL PROPERTY ELD_LIBS "${libs}")
endfunction()

function(eld_all_libs out)
  get_property(libs GLOBAL PROPERTY ELD_LIBS)
  set(${out} "${libs}" PARENT_SCOPE)
endfunction()
