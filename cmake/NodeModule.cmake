# Node.js modules, for napi-bindings/ and bench/: the Node-API headers and
# iec_add_node_module().
include_guard(GLOBAL)

# The headers come from the node-api-headers npm package (a dependency of the
# package); the install script passes the folder, a developer build asks node.
set(NODE_API_HEADERS_DIR "" CACHE PATH "Node-API headers (from the node-api-headers package)")
if(NOT NODE_API_HEADERS_DIR)
  execute_process(
    COMMAND node -p "require('node-api-headers').include_dir"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE found_dir OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE found_rc ERROR_QUIET)
  if(NOT found_rc EQUAL 0 OR NOT EXISTS "${found_dir}/node_api.h")
    message(FATAL_ERROR "Node-API headers not found: run `npm install` first "
                        "(it installs the node-api-headers package), or set NODE_API_HEADERS_DIR")
  endif()
  set(NODE_API_HEADERS_DIR "${found_dir}" CACHE PATH "Node-API headers" FORCE)
endif()

# iec_add_node_module(<target> <output name> <source>...): a MODULE library
# named <output name>.node in the build root, compiled for Node-API 8 without
# exceptions like the protocol cores, that exports only napi_register_module_v1.
function(iec_add_node_module target output)
  # The version script hides every symbol but the entry point (hidden
  # visibility alone leaves some of the standard library's typeinfo exported).
  set(map ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node-module.map)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".node" OUTPUT_NAME ${output}
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    LINK_DEPENDS ${map})
  target_include_directories(${target} SYSTEM PRIVATE ${NODE_API_HEADERS_DIR})
  target_compile_definitions(${target} PRIVATE NAPI_VERSION=8)
  target_compile_options(${target} PRIVATE ${IEC_CORE_FLAGS})
  target_link_options(${target} PRIVATE LINKER:--version-script=${map})
  if(IEC_STRIP_MODULE)
    target_link_options(${target} PRIVATE -s)
  endif()
  # A sanitized module loaded into an unsanitized node needs the shared runtime.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (IEC_SANITIZE OR IEC_FUZZ))
    target_link_options(${target} PRIVATE -shared-libsan)
  endif()
endfunction()
