:let A x$A$
:for a A 1 2
:for b B 1 3
save_image $A$_A_B.png
:next b
:next a
:rem_start
analyzer_exec_2da
:rem_end
:echo done
quit
:end
