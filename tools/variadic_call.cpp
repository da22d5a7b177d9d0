/*
 * Measures and formats a message through the same run-time call, so that both steps receive their
 * arguments in the same way. A caller measures first, makes room for that length and the NUL, then
 * formats with the same text and arguments.
 */
#include "variadic_call.h"

#include <cstdarg>
#include <vector>

#include "quorvin.h"

namespace quorvin::tool {
namespace {

// Has the signature of QuorvinFormat, so that one call interface serves
// both; only measures, through the library's bounded form.
int Measure(char *, const char *english, ...) {
  va_list args;
  va_start(args, english);
  const int length = QuorvinFormatV(nullptr, 0, english, args);
  va_end(args);
  return length;
}

using FormatFunction = int (*)(char *, const char *, ...);

int CallVariadic(FormatFunction function, char *out, const char *english,
                 const MessageArguments &args) {
  std::vector<ffi_type *> types = {&ffi_type_pointer, &ffi_type_pointer};
  // libffi takes the address of each argument, so these point at the parameters themselves and at
  // the values inside `args`, which must stay in place until ffi_call returns.
  std::vector<void *> values = {&out, &english};
  for (const ArgumentValue &a : args.values) {
    types.push_back(a.type);
    values.push_back(const_cast<void *>(static_cast<const void *>(&a.value)));
  }
  ffi_cif cif;
  // The 2 counts the fixed arguments; some ABIs pass those after it differently.
  if (ffi_prep_cif_var(&cif, FFI_DEFAULT_ABI, 2, static_cast<unsigned>(types.size()),
                       &ffi_type_sint, types.data()) != FFI_OK) {
    return -1;
  }
  // libffi widens a small integer result to ffi_arg, so a plain int could be too small to receive
  // it.
  ffi_arg result = 0;
  ffi_call(&cif, reinterpret_cast<void (*)()>(function), &result, values.data());
  return static_cast<int>(result);
}

}  // namespace

int MeasureMessage(const char *english, const MessageArguments &args) {
  return CallVariadic(&Measure, nullptr, english, args);
}

int FormatMessage(char *out, const char *english, const MessageArguments &args) {
  return CallVariadic(&QuorvinFormat, out, english, args);
}

}  // namespace quorvin::tool
