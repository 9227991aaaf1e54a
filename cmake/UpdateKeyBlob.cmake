# Turns the vendor's RSA public key (PEM, "BEGIN PUBLIC KEY" or "BEGIN RSA
# PUBLIC KEY") into the setup program's "UPDATEKEY" resource: the CryptoAPI
# PUBLICKEYBLOB that `openssl rsa -outform MSBLOB` writes, with the key marked
# for signatures (CALG_RSA_SIGN) instead of key exchange, written as inline
# words of a resource script, so no binary file is needed.
#
#   cmake -DPEM=key.pem -DOUTPUT=updatekey.rc -P UpdateKeyBlob.cmake
#
# Without PEM the script writes a resource script that carries no key.

if(NOT OUTPUT)
  message(FATAL_ERROR "UpdateKeyBlob: OUTPUT is required")
endif()
if(NOT PEM)
  file(WRITE ${OUTPUT} "// No update key: updates are installed without a signature.\n")
  return()
endif()

function(key_error text)
  message(FATAL_ERROR "Update key ${PEM}: ${text}")
endfunction()

file(READ ${PEM} text)
if(NOT text MATCHES "-----BEGIN (RSA )?PUBLIC KEY-----")
  key_error("no \"BEGIN PUBLIC KEY\" or \"BEGIN RSA PUBLIC KEY\" block (a private key must never go into a build)")
endif()
find_program(OPENSSL openssl REQUIRED)
# A fresh build folder may not hold the output's folder yet.
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${OPENSSL} rsa -pubin -in ${PEM} -outform MSBLOB -out ${OUTPUT}.blob
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.blob)
  string(STRIP "${error}" error)
  key_error("not an RSA key that CryptoAPI can hold: ${error}")
endif()
file(READ ${OUTPUT}.blob blob HEX)
file(REMOVE ${OUTPUT}.blob)

# BLOBHEADER: PUBLICKEYBLOB (06), version 2, reserved, then the algorithm id,
# CALG_RSA_KEYX (0xA400) from openssl, CALG_RSA_SIGN (0x2400) for the update;
# RSAPUBKEY: "RSA1", the bit length, the exponent; the modulus.
if(NOT blob MATCHES "^0602000000a4000052534131")
  key_error("openssl wrote no RSA public key blob")
endif()
string(REGEX REPLACE "^0602000000a4" "060200000024" blob "${blob}")
string(SUBSTRING "${blob}" 24 8 bits)
string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" bits "${bits}")
math(EXPR bits "${bits}")
if(bits LESS 2048)
  key_error("${bits}-bit key; an update key needs at least 2048 bits")
endif()
math(EXPR odd "${bits} % 16")
if(odd)
  key_error("key size not a multiple of 16 bits")
endif()

# Little-endian byte pairs as resource words, twelve to a line.
string(REGEX REPLACE "(..)(..)" "0x\\2\\1," words "${blob}")
string(REPEAT "0x....," 12 line)
string(REGEX REPLACE "(${line})" "\\1\n    " words "${words}")
string(REGEX REPLACE ",(\n    )?$" "" words "${words}")
string(REPLACE ",0x" ", 0x" words "${words}")
file(WRITE ${OUTPUT} "// The vendor's update key (${bits}-bit RSA) as a CryptoAPI PUBLICKEYBLOB.\n"
                     "1 UPDATEKEY\nBEGIN\n    ${words}\nEND\n")
