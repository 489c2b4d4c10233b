# kavro_embarquer_pages(<target>): adds to <target> the embedded asset set made
# from the built pages (pages/dist), or from a small stand-in set when the
# pages were not built yet. The set is generated again whenever a file of the
# pages changes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(KAVRO_BROTLI brotli REQUIRED)

function(kavro_embarquer_pages cible)
  set(dist ${CMAKE_SOURCE_DIR}/pages/dist)
  # Globbed so that pages built after the configure step are picked up.
  file(GLOB pages_construites CONFIGURE_DEPENDS ${dist}/*.html)
  if(NOT EXISTS ${dist}/index.html)
    message(WARNING "pages/dist is missing: embedding stand-in pages (run `npm run build` in pages/)")
    set(dist ${CMAKE_SOURCE_DIR}/cmake/pages-attente)
  endif()
  file(GLOB_RECURSE fichiers CONFIGURE_DEPENDS ${dist}/*)
  set(sortie ${CMAKE_BINARY_DIR}/generated/actifs)
  set(generateur ${CMAKE_SOURCE_DIR}/cmake/generer_actifs.py)
  add_custom_command(
    OUTPUT ${sortie}/actifs_embarques.S ${sortie}/actifs_embarques.cpp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${sortie}/actifs
    COMMAND ${Python3_EXECUTABLE} ${generateur} ${dist} ${sortie}
    DEPENDS ${fichiers} ${generateur}
    COMMENT "Compressing and embedding the pages"
    VERBATIM)
  target_sources(${cible} PRIVATE ${sortie}/actifs_embarques.S ${sortie}/actifs_embarques.cpp)
endfunction()
