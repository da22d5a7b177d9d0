# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer for
# every target; any finding ends the program with an error.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
