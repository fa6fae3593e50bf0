:let A $DataRoot$/x
:echo $A$
:rem_start
quit
:rem_end
QUIT
