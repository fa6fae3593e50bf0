:for i N 3 1 -1
:for j "" \
 1
:next j
load_I1_files_of_pattern new d/ *.tif
:next i
:next nowhere
