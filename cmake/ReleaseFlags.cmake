# The optimisation of every Release build, however it is configured: -O2 rather than
# GCC's -O3, at which GCC 12 reports false -Wrestrict warnings inside std::string that
# -Werror turns into failures. CMake reads this file through
# CMAKE_USER_MAKE_RULES_OVERRIDE_CXX, after the compiler's own defaults, which it replaces.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
