# zarventa_warnings(target): the project's warning set, errors when ZARVENTA_WERROR is on.
function(zarventa_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor -Wold-style-cast
        -Woverloaded-virtual -Wimplicit-fallthrough)
    if(ZARVENTA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
