# The module's code, compiled once, and talmiron_add_module, which links it with one folder of rule data.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(talmiron_compile_as_module target)
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/include")
    # No C++ runtime, and nothing from the C library beyond what the code asks for.
    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti -fno-stack-protector -U_FORTIFY_SOURCE)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

file(GLOB_RECURSE module_sources CONFIGURE_DEPENDS
    engine/*.cpp html/*.cpp script/*.cpp script_rules/*.cpp autorules/*.cpp)
add_library(talmiron_code OBJECT ${module_sources})
talmiron_compile_as_module(talmiron_code)

file(GLOB rule_data_compilers CONFIGURE_DEPENDS scripts/rule_data/*.py)
# The automatic rules use the names of these headers' enums.
list(APPEND rule_data_compilers "${PROJECT_SOURCE_DIR}/html/document/ids.h" "${PROJECT_SOURCE_DIR}/autorules/rule.h")

# Adds to `target` the source that a script of scripts/rule_data makes of the files named after it.
function(talmiron_compile_data target script)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/generated/${target}/${script}.cpp")
    file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/generated/${target}")
    add_custom_command(OUTPUT "${source}"
        COMMAND Python3::Interpreter -B "${PROJECT_SOURCE_DIR}/scripts/rule_data/${script}.py" ${ARGN} "${source}"
        DEPENDS ${rule_data_compilers} ${ARGN}
        VERBATIM)
    target_sources(${target} PRIVATE "${source}")
endfunction()

# Makes `name`, which is quarndel.so in `output_dir`, and `name`_data, the object library of its rule data.
function(talmiron_add_module name data_dir output_dir)
    add_library(${name}_data OBJECT)
    talmiron_compile_as_module(${name}_data)
    talmiron_compile_data(${name}_data compile_vocabulary
        "${data_dir}/flat_vocabulary.tsv" "${data_dir}/tree_vocabulary.tsv" "${data_dir}/preselection_vocabulary.tsv")
    talmiron_compile_data(${name}_data compile_checksum "${data_dir}/script_checksum.tsv")
    talmiron_compile_data(${name}_data compile_automatic_rules "${data_dir}/automatic_rules.txt")

    set(exports "${PROJECT_SOURCE_DIR}/engine/module/exports.map")
    add_library(${name} MODULE)
    target_link_libraries(${name} PRIVATE talmiron_code ${name}_data)
    target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}")
    # The rows read the module's own exported tables, even beside another copy of it that was built from other data.
    target_link_options(${name} PRIVATE LINKER:-Bsymbolic)
    if(NOT TALMIRON_SANITIZE)
        # A call into the C++ runtime fails the link.
        target_link_options(${name} PRIVATE -nostdlib LINKER:--no-undefined)
        target_link_libraries(${name} PRIVATE c gcc)
    endif()
    set_target_properties(${name} PROPERTIES
        PREFIX "" OUTPUT_NAME quarndel LIBRARY_OUTPUT_DIRECTORY "${output_dir}" LINK_DEPENDS "${exports}")
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/scripts/append-trailer" "$<TARGET_FILE:${name}>"
        VERBATIM)
endfunction()
