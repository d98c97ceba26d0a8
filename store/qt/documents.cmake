# The documents become the Qt resources ":/FILE/DOC1" .. ":/FILE/DOC28", stored uncompressed so
# that they are read in place from the executable.
#
# rcc runs here rather than through qt_add_resources so that their data block can be laid on
# whole 64 KiB windows of its own: start-up reads the resource tables and other data next to the
# block, and the kernel maps up to 64 KiB around every page it faults in. With the block aligned
# at both ends, start-up brings none of the documents into memory.

set(window 65536)
set(entries "")
set(block_size 0)  # rcc stores each file as a 4-byte length and its bytes
set(documents_files "")
foreach(document IN LISTS ORVINTA_DOCUMENTS)
  set(file "${ORVINTA_DOCUMENTS_DIR}/${document}")
  get_filename_component(name "${document}" NAME_WE)
  file(SIZE "${file}" size)
  math(EXPR block_size "${block_size} + 4 + ${size}")
  string(APPEND entries "    <file alias=\"${name}\">${file}</file>\n")
  list(APPEND documents_files "${file}")
endforeach()
# Reconfigure when a document changes: the padding depends on the sizes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${documents_files})

math(EXPR padding_size "(${window} - (${block_size} + 4) % ${window}) % ${window}")
string(REPEAT "." ${padding_size} padding)
file(CONFIGURE OUTPUT documents/padding CONTENT "${padding}")
file(CONFIGURE OUTPUT documents/orvinta_documents.qrc CONTENT "<!DOCTYPE RCC>
<RCC version=\"1.0\">
  <qresource prefix=\"/FILE\">
${entries}  </qresource>
  <qresource prefix=\"/orvinta\">
    <file alias=\"padding\">padding</file>
  </qresource>
</RCC>
")

set(qrc "${CMAKE_CURRENT_BINARY_DIR}/documents/orvinta_documents.qrc")
set(cpp "${CMAKE_CURRENT_BINARY_DIR}/documents/qrc_orvinta_documents.cpp")
add_custom_command(
  OUTPUT "${cpp}"
  COMMAND Qt6::rcc --no-compress --name orvinta_documents --output "${cpp}.in" "${qrc}"
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${cpp}.in -DOUTPUT=${cpp} -DALIGNMENT=${window}
          -P "${CMAKE_CURRENT_SOURCE_DIR}/qt/align_resource_data.cmake"
  DEPENDS ${documents_files} "${qrc}" "${CMAKE_CURRENT_SOURCE_DIR}/qt/align_resource_data.cmake"
  COMMENT "Embedding the documents"
  VERBATIM)
# The resource object registers the documents as the program starts; it is linked into every
# program that uses the store, whether or not anything names it.
add_library(orvinta_documents OBJECT "${cpp}")
target_link_libraries(orvinta_documents PRIVATE Qt6::Core)
target_sources(orvinta_store INTERFACE $<TARGET_OBJECTS:orvinta_documents>)
