'Customers form
Function Form_Load()
	Sys.Status Greeting("customers")
	Form_Load = False
End Function
'An empty company name is refused: the cell keeps its former text
Function Form_FieldChange(Value, Field)
	If Field = "fldCustomersCompanyName" And Trim(Value) = "" Then
		Sys.Status "A customer needs a company name"
		Form_FieldChange = True
	End If
End Function
