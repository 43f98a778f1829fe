# The English dictionary is built into the program (spelling works without any file at run
# time); its hash goes into the compile line so that a changed dictionary rebuilds the object
# even through the compiler cache, which cannot see the bytes an .incbin pulls in. The Windows
# build takes the same files (data, not code) from the Linux system.
find_file(NEMBRA_EN_US_AFF en_US.aff PATHS /usr/share/hunspell NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(NEMBRA_EN_US_DIC en_US.dic PATHS /usr/share/hunspell NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(SHA256 ${NEMBRA_EN_US_AFF} NEMBRA_EN_US_AFF_HASH)
file(SHA256 ${NEMBRA_EN_US_DIC} NEMBRA_EN_US_DIC_HASH)
