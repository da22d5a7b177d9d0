# One run of the host's self-check under Wine, in an X server of its own:
#   cmake -DWITH_XVFB=... -DWINE=... -DHOST=... -DDESKTOP=NAME [-DTEXTS=FILE|--built-in]
#         [-DLOCALE=fr_CA.UTF-8] -DEXPECTED=... -DREPORT=... -P check_texts.cmake
# Prints the report, and fails unless it ends in a pass.
#
# The host runs on a Wine desktop of its own (explorer /desktop=NAME): the
# tests' prefix is shared with console programs that run at the same time,
# and a window cannot be created on the desktop that they start without a
# display. explorer does not pass the host's exit status on, so the report
# decides. Wine takes the code page and the user's UI language from the
# locale (LOCALE, default en_US): en_US and fr_CA are both 1252, the host's.
if(NOT LOCALE)
  set(LOCALE en_US.UTF-8)
endif()
file(REMOVE ${REPORT})
# timeout signals its whole process group: Wine, its desktop and Xvfb end
# with it.
execute_process(
  COMMAND timeout 100 ${WITH_XVFB} env LC_ALL=${LOCALE}
    ${WINE} explorer /desktop=${DESKTOP},800x600
    ${HOST} ${TEXTS} --check-texts ${EXPECTED} --report ${REPORT}
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT EXISTS ${REPORT})
  message(FATAL_ERROR "the self-check wrote no report (${status})")
endif()
file(READ ${REPORT} report)
message("${report}")
if(NOT status EQUAL 0 OR NOT report MATCHES "\nresult: pass[^\n]*\n$")
  message(FATAL_ERROR "the self-check failed (${status})")
endif()
