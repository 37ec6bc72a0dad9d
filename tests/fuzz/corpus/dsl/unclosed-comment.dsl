a
	b {{ open
