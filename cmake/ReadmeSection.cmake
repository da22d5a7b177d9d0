# Writes one "## " section of README.md, up to the next one, as a text file
# of its own, headed by the project's name and version:
#   cmake -DREADME=README.md -DSECTION="The Windows DLL" -DTITLE="quorvin 1.1.0"
#         -DOUTPUT=README.txt -P ReadmeSection.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${README} text)
string(FIND "${text}" "\n## ${SECTION}\n" begin)
if(begin EQUAL -1)
  message(FATAL_ERROR "${README} has no section \"## ${SECTION}\"")
endif()
math(EXPR begin "${begin} + 1")
string(SUBSTRING "${text}" ${begin} -1 section)
string(LENGTH "## ${SECTION}\n" heading_length)
string(SUBSTRING "${section}" ${heading_length} -1 rest)
string(FIND "${rest}" "\n## " end)
if(NOT end EQUAL -1)
  math(EXPR end "${end} + ${heading_length} + 1")
  string(SUBSTRING "${section}" 0 ${end} section)
endif()
file(WRITE ${OUTPUT} "${TITLE}\n\n${section}")
