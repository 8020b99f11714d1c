#!/usr/bin/env bash
# Fails when one of the static libraries defines a symbol in the global namespace that is not a
# public name: a tool links these libraries into its own program, so an internal name there (a
# class, a helper template) would clash with a name of the tool's. The public names are TJGdata
# and the other records of the public headers (TEntLine, TCommandLines, TReplayReport, ...: a T
# and a capital), ReplayReasonText, the My functions and the namespaces lumo (internals in
# lumo::detail) and platform (the services of lumo/Platform.h); the standard library's
# instantiations are the compiler's.
#   global_symbols.sh NM LIBRARY...
set -euo pipefail
nm_tool=$1
shift

# The outermost name of an Itanium-mangled symbol (without _Z), or "std" for the standard
# library's, or nothing when the symbol is not in a named scope.
outermost() {
    local s=$1
    # Special names: vtable, typeinfo and its name, VTT, guard variable, reference temporary,
    # then the entity they belong to; a template parameter object names the class of its value.
    [[ $s =~ ^(TV|TI|TS|TT|GV|GR)(.*) ]] && s=${BASH_REMATCH[2]}
    [[ $s =~ ^TAXtl(.*) ]] && s=${BASH_REMATCH[1]}
    # The operators new and delete: the forms an unoptimised build emits are the standard's.
    if [[ $s =~ ^(nw|na|dl|da) ]]; then
        echo std
        return
    fi
    # The type information of a function type (std::function makes it) names no entity.
    if [[ $s =~ ^[PRK]*F ]]; then
        echo std
        return
    fi
    # Any other operator outside a class (a record's hidden friend, such as the comparison of two
    # iterators): named by the type of its first parameter.
    [[ $s =~ ^[a-z][a-z][RKO]*(N.*) ]] && s=${BASH_REMATCH[1]}
    # Thunks: an offset or two, then the function.
    [[ $s =~ ^T[hv](n?[0-9]+_)+(.*) ]] && s=${BASH_REMATCH[2]}
    [[ $s =~ ^Tc(.*) ]] && s=${BASH_REMATCH[1]}
    # A static variable of a function: the function's name comes first.
    [[ $s =~ ^Z(.*) ]] && s=${BASH_REMATCH[1]}
    # A nested name, with the qualifiers of a member function.
    [[ $s =~ ^N[rVKRO]*(.*) ]] && s=${BASH_REMATCH[1]}
    if [[ $s =~ ^S[a-z] ]]; then
        echo std
    elif [[ $s =~ ^([0-9]+)(.*) ]]; then
        echo "${BASH_REMATCH[2]:0:${BASH_REMATCH[1]}}"
    fi
}

public_name() {
    case $1 in
        std | __gnu_cxx | __cxxabiv1 | lumo | platform | TJGdata | My[A-Z]*) return 0 ;;
        # The public records (an unoptimised build emits their inline members).
        T[A-Z]* | ReplayReasonText) return 0 ;;
    esac
    return 1
}

status=0
for library in "$@"; do
    while read -r symbol; do
        # Helpers the compiler adds for exception handling and, on Windows, for addresses.
        symbol=${symbol#.refptr.}
        symbol=${symbol#DW.ref.}
        case $symbol in
            __gxx_personality_v0 | __gxx_personality_seh0 | __clang_call_terminate) continue ;;
            # The processor's features that a run-time choice of code asks the compiler's
            # support library for (on Windows through an address helper).
            __cpu_model) continue ;;
            # What the sanitizers and the fuzzers' coverage add.
            __odr_asan* | __asan* | __sancov* | __ubsan*) continue ;;
        esac
        if [[ $symbol == _Z* ]]; then
            name=$(outermost "${symbol#_Z}")
            public_name "$name" && continue
        fi
        echo "$(basename "$library"): $symbol is not a public name" >&2
        status=1
    done < <("$nm_tool" --defined-only --extern-only --format=posix "$library" 2>/dev/null |
        awk 'NF >= 2 && $1 !~ /:$/ { print $1 }' | sort -u)
done
if [[ $status -eq 0 ]]; then
    echo "no internal names in the global namespace of: $*"
fi
exit $status
