load_I1_files NEW "C:/my data/a.tif"
:for i N 001 012 \
 2
save_image a_N.png # first
:next i
