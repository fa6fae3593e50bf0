# comment
   
analzyer_dEdge_comp_w_file 1
cbar_set_range 0.5 "1 2" ""
