# Warning flags shared by every target of the project, on both platforms. LUMO_PEDANTIC adds the
# warnings the code is kept free of beyond those (conversions, old-style casts, the standard's
# rules); LUMO_WERROR makes every warning an error. The test command's builds turn both on.
option(LUMO_PEDANTIC "Warn about implicit conversions, old-style casts and non-standard code" OFF)
option(LUMO_WERROR "Treat warnings as errors" OFF)

add_library(lumo_warnings INTERFACE)
target_compile_options(lumo_warnings INTERFACE -Wall -Wextra -Wshadow)
if(LUMO_PEDANTIC)
  target_compile_options(lumo_warnings INTERFACE -Wpedantic -Wconversion -Wold-style-cast)
endif()
if(LUMO_WERROR)
  target_compile_options(lumo_warnings INTERFACE -Werror)
endif()
