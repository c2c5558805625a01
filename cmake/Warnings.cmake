# Warnings for our own targets only; third-party headers come in as SYSTEM.
function(cenwu_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Wno-unused-parameter)
endfunction()
