# Warning flags shared by every target of the project, on both platforms.
add_library(lumo_warnings INTERFACE)
target_compile_options(lumo_warnings INTERFACE -Wall -Wextra -Wshadow)
