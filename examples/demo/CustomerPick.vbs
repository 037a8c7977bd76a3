Sub Form_Show()
 Set v = ActiveForm.View
 If Not v.Query("SELECT CustomerID, CompanyName, City, Country FROM Customers ORDER BY CompanyName, CustomerID", 0, 2) Then Exit Sub
 v.Fields("fldPickID").Refresh "", 0, 0
 v.Fields("fldPickCompany").Refresh "", 0, 0
 v.Fields("fldPickCity").Refresh "", 0, 0
 v.Fields("fldPickCountry").Refresh "", 0, 0
End Sub
