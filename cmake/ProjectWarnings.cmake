# Warnings are errors in our own code; third-party headers come in as system includes.
function(ledra_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-error=deprecated-declarations)
  # In a unity build every source is an included file, and g++ then reports each test
  # fixture of a file's own (unnamed) namespace as if a header used it.
  if(LEDRA_UNITY)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # The sanitizers' instrumentation confuses g++'s flow analysis into "may be used
  # uninitialized" reports inside Qt's containers held in std::variant; keep them as warnings.
  if(LEDRA_SANITIZE)
    target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
  endif()
endfunction()

if(LEDRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
