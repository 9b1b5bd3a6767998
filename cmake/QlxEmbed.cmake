# Compiles data files into a library: each file becomes a constant
# std::string_view qlx::embedded::<symbol> holding its bytes, regenerated
# whenever the file changes.

set(QLX_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QlxEmbedFile.cmake)

# qlx_embed_file(<target> <file> <symbol>)
function(qlx_embed_file target file symbol)
  get_filename_component(source ${file} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${source} -DOUTPUT=${output} -DSYMBOL=${symbol} -P ${QLX_EMBED_SCRIPT}
    DEPENDS ${source} ${QLX_EMBED_SCRIPT}
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
