// Closes the C linkage CLinkageBegin_p.h opened.
}
